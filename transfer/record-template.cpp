// A formatted record placed from its template, its fields edited in place.
#include "transfer/record-template.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "transfer/field-placing.h"

namespace niz {
namespace {

// A real is written from where it lies.
bool matches(const FieldPlace& field, const Item& value) {
  // An item made by into(double&) has a null source, which the fill would dereference, so it is
  // refused here. An Integer travels inside the item and needs only its type checked.
  return value.type == field.type && (field.type != ItemType::Real || value.source != nullptr);
}

} // namespace

bool placeByTemplate(IoStatement& statement, const RecordTemplate& layout, ItemBatch values) {
  // Template columns count from the record's first character. Characters already placed, a blank
  // still owed or a walk already into the list would shift every field.
  if (statement.formatPosition != 0 || statement.recordLength != 0 ||
      statement.pendingBlanks != 0) {
    return false;
  }
  return placeByTemplateAtStart(statement, layout, values);
}

bool templateTakes(const RecordTemplate& layout, ItemBatch values) {
  // The fill walks values and fields with one index, so the counts must agree exactly; a shorter
  // batch would leave blank fields between literals that are written anyway.
  if (!layout.usable || values.size() != static_cast<std::size_t>(layout.fieldCount)) {
    return false;
  }
  for (std::size_t index{0}; index < values.size(); ++index) {
    if (!matches(layout.fields[index], values[index])) {
      return false;
    }
  }
  return true;
}

[[gnu::flatten]] void fillFromTemplate(char* record, std::size_t room, const RecordTemplate& layout,
                                       ItemBatch values) {
  // This copy may write past layout.length; the surplus is blanks and the caller counts only
  // layout.length, but the room must really be there.
  if (room >= templateRoom) {
    // The whole template at once: a copy of fixed size needs no call.
    std::memcpy(record, layout.text.data(), templateRoom);
  } else {
    std::copy_n(layout.text.begin(), layout.length, record);
  }
  for (std::size_t index{0}; index < values.size(); ++index) {
    const FieldPlace& field{layout.fields[index]};
    const Item& value{values[index]};
    char* const at{record + field.column};
    switch (field.kind) {
    case EditKind::EditI:
      placeInteger(at, field, layout.fits[index], value.integer);
      break;
    case EditKind::EditF:
      placeReal(at, field, layout.fits[index], *static_cast<const double*>(value.source));
      break;
    case EditKind::EditA:
      placeCharacters(at, field.w, charactersOf(value));
      break;
    case EditKind::Literal:
    case EditKind::TabRight:
    case EditKind::EndOfList:
      break;
    }
  }
}

RecordTemplate frameTemplate(const RecordTemplate& layout, const RecordFrame& frame) {
  RecordTemplate framed{layout};
  const auto length{static_cast<std::size_t>(layout.length)};
  const auto lead{static_cast<std::int32_t>(frame.lead.size())};
  const auto dropped{static_cast<std::int32_t>(frame.dropped)};
  // Unsigned, so this wraps if dropped exceeds the sum; the test length > frame.dropped below
  // rejects that case. With a lead of 2, 1 dropped and length 10, it gives 11, and a field at
  // column 5 moves to 6.
  const std::size_t heldLength{frame.lead.size() + length - frame.dropped};
  framed.usable = layout.usable && length > frame.dropped && heldLength <= templateRoom;
  for (std::size_t index{0}; index < static_cast<std::size_t>(layout.fieldCount); ++index) {
    FieldPlace& field{framed.fields[index]};
    // A field that starts among the dropped characters would lose its front, so one such field
    // makes the whole framed template unusable.
    framed.usable = framed.usable && field.column >= dropped;
    field.column = static_cast<std::int16_t>(field.column + lead - dropped);
  }
  // Leaves before the copy, whose bounds hold only for a usable frame. The result then has shifted
  // columns over the old text, so callers must look at usable first.
  if (!framed.usable) {
    return framed;
  }
  // Clears the old text first: when more is dropped than led in, its tail would otherwise remain
  // after the new end.
  framed.text.fill(' ');
  std::copy(layout.text.begin() + dropped, layout.text.begin() + layout.length,
            std::copy(frame.lead.begin(), frame.lead.end(), framed.text.begin()));
  framed.length = static_cast<std::int16_t>(heldLength);
  return framed;
}

void finishTemplateRecord(IoStatement& statement, const RecordTemplate& layout) {
  statement.recordLength = layout.length;
  // Leaves the walk on the list's last item, as if each one before it had been handled: a list of
  // 5 items gives 4.
  statement.formatPosition = static_cast<std::int16_t>(statement.format->items.size() - 1);
}

bool placeByTemplateAtStart(IoStatement& statement, const RecordTemplate& layout,
                            ItemBatch values) {
  Unit& unit{*statement.unit};
  RecordBuffer& buffer{unit.buffer};
  // limit is the index of the last usable character, hence the 1: position 0 and limit 79 give
  // room for 80.
  const int room{buffer.limit - buffer.position + 1};
  // Both tests come before the first write, so a false return leaves buffer and statement
  // untouched.
  if (room < layout.length || !templateTakes(layout, values)) {
    return false;
  }
  fillFromTemplate(buffer.storage + buffer.position, static_cast<std::size_t>(room), layout,
                   values);
  buffer.position = static_cast<std::int16_t>(buffer.position + layout.length);
  unit.bufferDirty = true;
  finishTemplateRecord(statement, layout);
  return true;
}

} // namespace niz
