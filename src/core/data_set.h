// The data set: the four numbers and the comment line every subsystem works on.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace core {

struct DataSet {
  static constexpr std::size_t kCommentCapacity = 80;

  double F_low1 = 0;  // Hz, critical frequency due to C1
  double F_low2 = 0;  // Hz, critical frequency due to C2
  double F_high = 0;  // Hz, critical frequency due to CL
  double Avs = 0;     // signed mid-frequency signal gain (plain ratio)
  std::string comments;

  // A text assigned to the comment keeps at most its first 80 characters.
  void setComments(std::string_view text) {
    comments.assign(text.substr(0, std::min(text.size(), kCommentCapacity)));
  }
};

}  // namespace core
