// The least a C++ program on this machine costs to start and end: one line written.
#include <iostream>

int main() { std::cout << "ready" << std::endl; }
