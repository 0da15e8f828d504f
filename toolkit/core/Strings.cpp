/*
 * Keeps the lines in FItems and reports each modification through Changed, which calls OnChange if
 * it is assigned. Index checks come before any modification, so a refused index leaves the list as
 * it was and sends no notice. The handler runs after the modification and sees the new lines.
 */
#include "toolkit/core/Strings.h"

#include "toolkit/core/Exceptions.h"

static void CheckIndex(int Index, int Count) {
  if (Index < 0 || Index >= Count)
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

const std::string& TStrings::Strings(int Index) const {
  CheckIndex(Index, Count());
  return FItems[Index];
}

void TStrings::SetStrings(int Index, const std::string& Value) {
  CheckIndex(Index, Count());
  FItems[Index] = Value;
  Changed();
}

int TStrings::Add(const std::string& S) {
  FItems.push_back(S);
  Changed();
  return Count() - 1;
}

void TStrings::Insert(int Index, const std::string& S) {
  // Index may equal Count, which appends; CheckIndex would refuse that.
  if (Index < 0 || Index > Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  FItems.insert(FItems.begin() + Index, S);
  Changed();
}

void TStrings::Delete(int Index) {
  CheckIndex(Index, Count());
  FItems.erase(FItems.begin() + Index);
  Changed();
}

void TStrings::Clear() {
  // Clearing an empty list sends no notice.
  if (FItems.empty()) return;
  FItems.clear();
  Changed();
}

int TStrings::IndexOf(const std::string& S) const {
  for (int I = 0; I < Count(); ++I)
    if (FItems[I] == S) return I;
  return -1;
}

void TStrings::Assign(const TStrings& Source) {
  if (&Source == this) return;
  FItems = Source.FItems;
  Changed();
}

std::string TStrings::Text() const {
  std::string R;
  for (const auto& L : FItems) {
    R += L;
    R += "\r\n";
  }
  return R;
}

void TStrings::SetText(const std::string& Value) {
  FItems.clear();
  std::string Line;
  for (size_t I = 0; I < Value.size(); ++I) {
    char C = Value[I];
    if (C == '\r' || C == '\n') {
      FItems.push_back(Line);
      Line.clear();
      // Skips the LF of a CR LF pair, which would otherwise add an empty line. "a\r\n\r\nb" gives
      // "a", "" and "b".
      if (C == '\r' && I + 1 < Value.size() && Value[I + 1] == '\n') ++I;
    } else {
      Line += C;
    }
  }
  // Keeps a last line that has no break after it.
  if (!Line.empty()) FItems.push_back(Line);
  Changed();
}

void TStrings::Changed() {
  if (OnChange) OnChange(this);
}
