/*
 * Turns a TDescValue into the plain C++ type a property setter needs, or throws EDescriptionValue
 * with text that continues a sentence about the property. Each conversion checks Kind before it
 * reads a field, since Kind alone tells which field holds the value. A wrong kind ends in
 * Mismatch, which gets its wording from Describe. Text taken from the value passes through
 * DescQuote before it enters a message.
 */
#include "toolkit/core/DescriptionValue.h"

#include "toolkit/core/Object.h"

namespace {

constexpr size_t MaxQuoted = 40;

// Being noreturn lets a conversion end in this call without returning a value. DescBoolean given
// the string abc throws "expects True or False, not the string 'abc'".
[[noreturn]] void Mismatch(const std::string& Expected, const TDescValue& Value) {
  throw EDescriptionValue("expects " + Expected + ", not " + Value.Describe());
}

// The names of a table for a message: "(alNone, alTop, alClient)".
std::string ListNames(const TIdentTable& Names) {
  std::string Result = "(";
  for (size_t I = 0; I < Names.size(); ++I) {
    if (I) Result += ", ";
    Result += Names[I].first;
  }
  return Result + ")";
}

// Ignores letter case, and the first match wins. The result points into Names, so it is valid only
// while that table is unchanged.
const std::pair<std::string, int>* FindIdent(const TIdentTable& Names, const std::string& Name) {
  for (const auto& Entry : Names)
    if (SameText(Entry.first, Name)) return &Entry;
  return nullptr;
}

}  // namespace

std::string DescQuote(std::string_view Text) {
  std::string Result;
  // Counts bytes, not characters. Forty ASCII characters come back whole, while forty-one give the
  // first forty and "...". A two-byte character starting at the fortieth byte is kept entire,
  // making 41 bytes before the dots.
  size_t Used = 0;
  for (char C : Text) {
    unsigned char U = (unsigned char)C;
    // Stop at a character boundary so that a cut never splits a UTF-8 sequence.
    if (Used >= MaxQuoted && (U & 0xC0) != 0x80) {
      Result += "...";
      break;
    }
    Result += (U < 0x20 || U == 0x7F) ? '?' : C;
    ++Used;
  }
  return Result;
}

std::string TDescValue::Describe() const {
  switch (Kind) {
    case dvInteger:
    case dvFloat: return DescQuote(Text);
    case dvString: return "the string '" + DescQuote(Text) + "'";
    case dvIdent: return "the identifier " + DescQuote(Text);
    case dvSet: return "a set";
    case dvList: return "a list of strings";
    case dvResource: return "the resource '" + DescQuote(Text) + "'";
  }
  return "a value";
}

bool DescBoolean(const TDescValue& Value) {
  if (Value.Kind == dvIdent) {
    if (SameText(Value.Text, "True")) return true;
    if (SameText(Value.Text, "False")) return false;
  }
  // Reached for other kinds and for any other identifier, so the integer 1 is refused too.
  Mismatch("True or False", Value);
}

int64_t DescInteger(const TDescValue& Value, int64_t Min, int64_t Max) {
  if (Value.Kind != dvInteger) Mismatch("an integer", Value);
  // Both bounds are inclusive.
  if (Value.Integer < Min || Value.Integer > Max)
    Mismatch("an integer from " + std::to_string(Min) + " to " + std::to_string(Max), Value);
  return Value.Integer;
}

double DescFloat(const TDescValue& Value) {
  if (Value.Kind == dvFloat) return Value.Float;
  // A whole number is accepted where a fraction is allowed, but DescInteger does not accept a
  // dvFloat in return.
  if (Value.Kind == dvInteger) return double(Value.Integer);
  Mismatch("a number", Value);
}

const std::string& DescString(const TDescValue& Value) {
  if (Value.Kind != dvString) Mismatch("a string", Value);
  // Refers into Value, so the caller must copy the text if it outlives the value. DescList works
  // the same way.
  return Value.Text;
}

int DescEnum(const TDescValue& Value, const TIdentTable& Names) {
  if (Value.Kind != dvIdent) Mismatch("one of " + ListNames(Names), Value);
  if (const auto* Entry = FindIdent(Names, Value.Text)) return Entry->second;
  throw EDescriptionValue("has no value \"" + DescQuote(Value.Text) + "\" " + ListNames(Names));
}

std::vector<int> DescSet(const TDescValue& Value, const TIdentTable& Names) {
  if (Value.Kind != dvSet) Mismatch("a set of " + ListNames(Names), Value);
  std::vector<int> Result;
  for (const std::string& Item : Value.Items) {
    const auto* Entry = FindIdent(Names, Item);
    // One unknown name rejects the whole set.
    if (!Entry) throw EDescriptionValue("has no element \"" + DescQuote(Item) + "\" " + ListNames(Names));
    bool Seen = false;
    // Duplicates are compared by number, so two names that share a number yield one element.
    for (int Number : Result) Seen = Seen || Number == Entry->second;
    if (!Seen) Result.push_back(Entry->second);
  }
  return Result;
}

const std::vector<std::string>& DescList(const TDescValue& Value) {
  if (Value.Kind != dvList) Mismatch("a list of strings", Value);
  return Value.Items;
}

std::pair<const uint8_t*, size_t> DescResource(const TDescValue& Value) {
  if (Value.Kind != dvResource) Mismatch("a resource", Value);
  return {Value.Data, Value.Size};
}
