// The program-wide state, created at start-up and owned by the main program, and
// the context every screen routine works in: that state and the machine's devices.
#pragma once

#include <cstdint>
#include <string>

#include "core/data_set.h"
#include "core/response_records.h"
#include "platform/console/console.h"
#include "platform/graphics/graphics.h"
#include "platform/printer/printer.h"

namespace core {

struct AppState {
  static constexpr std::size_t kFileNameCapacity = 20;

  core::DataSet dataSet;
  core::SweepSettings sweep;
  core::GraphSettings graph;
  core::ResponseTable table;
  std::string fileName;  // the last file name entered, at most 20 characters

  bool dataValid = false;      // a data set is present; the table command needs it
  bool tableInMemory = false;  // the table holds a complete response table
  bool tableForGraph = false;  // the next table is made for the graph module
  bool tableFromFile = false;  // the graph settings stand as loaded or typed in

  std::uint16_t startupTextMode = platform::console::kColourTextMode;
  std::uint16_t screenColumns = 80;
  std::uint16_t screenRows = 25;
};

struct Context {
  AppState& app;
  platform::console::Console& console;
  platform::graphics::Graphics& graphics;
  platform::printer::Printer& printer;
};

}  // namespace core
