// The program's format lists.
#pragma once

#include "format/format-list.h"

namespace niz {

inline constexpr EditItem listingItems[]{tabRight(8),   literal("i="), editI(5),   tabRight(9),
                                         literal("d="), editF(15, 4),  endOfList()};
static_assert(wellFormed(listingItems));
// A screen listing line: index and element.
inline constexpr FormatList ListingFormat{listingItems};

inline constexpr EditItem recordItems[]{tabRight(8),   literal("i="), editI(5),   tabRight(9),
                                        literal("d="), editF(15, 4),  endOfList()};
static_assert(wellFormed(recordItems));
// A record of the file "nizovi".
inline constexpr FormatList RecordFormat{recordItems};

inline constexpr EditItem readBackItems[]{tabRight(8), editA(2),     editI(5),   tabRight(9),
                                          editA(2),    editF(15, 4), endOfList()};
static_assert(wellFormed(readBackItems));
// A record read back, and its echo on the screen.
inline constexpr FormatList ReadBackFormat{readBackItems};

} // namespace niz
