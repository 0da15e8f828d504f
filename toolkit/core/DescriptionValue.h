// TDescValue: one property value as a description writes it (a number, a string, an
// identifier, a set, a list of strings or a resource), before a property turns it into the type
// of its setter. The conversions live here so that every kind of property words a value of the
// wrong type the same way.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/core/Exceptions.h"

enum TDescValueKind { dvInteger, dvFloat, dvString, dvIdent, dvSet, dvList, dvResource };

struct TDescValue {
  TDescValueKind Kind = dvInteger;
  int64_t Integer = 0;
  double Float = 0;
  // The string, the identifier, the resource's name, or a number as it was written.
  std::string Text;
  // The identifiers of a set or the lines of a list.
  std::vector<std::string> Items;
  // A resource's bytes, looked up by the reader before the property sees the value.
  const uint8_t* Data = nullptr;
  size_t Size = 0;

  // The value in words for a message: "the string 'abc'", "the identifier clWhite", "1.5".
  std::string Describe() const;
};

// What is wrong with a value, said as the end of a sentence that starts with the property
// ("expects an integer, not the string 'abc'"). The reader adds the line, the property and the
// component; a setter may throw it too when it refuses a value.
class EDescriptionValue : public EReadError {
 public:
  using EReadError::EReadError;
};

// Names of the values of an enumeration or of the elements of a set, as a description writes
// them, with their numbers.
using TIdentTable = std::vector<std::pair<std::string, int>>;

// Conversions; each throws EDescriptionValue when the value is of another kind or out of range.
bool DescBoolean(const TDescValue& Value);
int64_t DescInteger(const TDescValue& Value, int64_t Min, int64_t Max);
double DescFloat(const TDescValue& Value);
const std::string& DescString(const TDescValue& Value);
int DescEnum(const TDescValue& Value, const TIdentTable& Names);
// The numbers of a set's elements in the order written, each once.
std::vector<int> DescSet(const TDescValue& Value, const TIdentTable& Names);
const std::vector<std::string>& DescList(const TDescValue& Value);
std::pair<const uint8_t*, size_t> DescResource(const TDescValue& Value);

// A piece of untrusted text made fit for a message: control characters replaced, cut short.
std::string DescQuote(std::string_view Text);
