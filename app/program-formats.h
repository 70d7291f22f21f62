// The program's format lists.
#pragma once

#include "transfer/format-list.h"
#include "transfer/record-template.h"

namespace niz {

inline constexpr EditItem listingItems[]{tabRight(8),   literal("i="), editI(5),   tabRight(9),
                                         literal("d="), editF(15, 4),  endOfList()};
static_assert(wellFormed(listingItems));
inline constexpr RecordTemplate listingLayout{makeTemplate(listingItems)};
static_assert(listingLayout.usable);
// A screen listing line: index and element.
inline constexpr FormatList ListingFormat{listingItems, &listingLayout};

inline constexpr EditItem recordItems[]{tabRight(8),   literal("i="), editI(5),   tabRight(9),
                                        literal("d="), editF(15, 4),  endOfList()};
static_assert(wellFormed(recordItems));
inline constexpr RecordTemplate recordLayout{makeTemplate(recordItems)};
static_assert(recordLayout.usable);
// A record of the file "nizovi".
inline constexpr FormatList RecordFormat{recordItems, &recordLayout};

inline constexpr EditItem readBackItems[]{tabRight(8), editA(2),     editI(5),   tabRight(9),
                                          editA(2),    editF(15, 4), endOfList()};
static_assert(wellFormed(readBackItems));
inline constexpr RecordTemplate readBackLayout{makeTemplate(readBackItems)};
static_assert(readBackLayout.usable);
// A record read back, and its echo on the screen.
inline constexpr FormatList ReadBackFormat{readBackItems, &readBackLayout};

} // namespace niz
