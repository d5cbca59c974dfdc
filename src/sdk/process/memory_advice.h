// Advice to the system on memory that a long list fills: built in memory
// before it goes out (a list's JSON), such a text touches thousands of fresh
// pages, each a fault of its own, and every page of the list read allocates
// and frees as much again.
#pragma once

#include <string>

namespace qn::sdk::process {

// Asks that the room `buffer` holds (its whole capacity, filled or not) be
// served in large pages where the system offers them, one fault for every
// 2 MiB. Nothing it holds changes, and where the system cannot, nothing
// happens.
void PreferLargePages(std::string& buffer);

// From now on memory freed stays with the process for the next allocations,
// instead of going back to the system (to be faulted in afresh) whenever the
// free room at the heap's top passes a small threshold.
void KeepFreedMemory();

}  // namespace qn::sdk::process
