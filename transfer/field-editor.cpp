// The part of the field editor that goes through the 16-digit form.
#include "transfer/field-editor.h"

#include "numbers/fixed-text.h"

namespace niz {

char* editRoundedRealField(char* end, std::int32_t w, std::int32_t d, double value) {
  const RealText text{measureReal(value, d)};
  if (text.length > w || text.length > longestFieldText) {
    return asterisks(end, w);
  }
  char* const first{end - text.length};
  spellReal(text, first);
  return first;
}

} // namespace niz
