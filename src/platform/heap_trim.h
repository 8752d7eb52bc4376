#pragma once
// The program's heap and what it gives back to the system. A page's snapshot,
// a list page's text and its rewrite are megabytes that live for a moment;
// left to itself the C library keeps the freed memory for the rest of the run.
#include <QtGlobal>

#include <chrono>
#include <cstddef>

namespace kestrova {

// Once the program has been quiet for `quiet` (calls in a burst, the loads of
// several tabs, come to one), the heap's free pages go back to the system.
// Called on the user-interface thread, which runs the trim.
void TrimHeapWhenQuiet(std::chrono::milliseconds quiet = std::chrono::seconds(1));

// Blocks of at least `bytes` are mapped on their own and given back when
// freed, for the whole run. Left to itself the C library raises that size
// to the largest block freed so far: the deny list's loading frees blocks of
// megabytes, and every large block after it would stay in the heap.
void MapLargeBlocks(std::size_t bytes = 1024 * 1024);

// How many trims have run (for tests and the log).
quint64 HeapTrimsDone();

} // namespace kestrova
