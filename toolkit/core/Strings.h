// TStrings / TStringList: an ordered list of lines, with the whole text joined by CR LF.
#pragma once
#include <string>
#include <vector>

#include "toolkit/core/Events.h"
#include "toolkit/core/Object.h"

class TStrings : public TObject {
 public:
  T_CLASS(TStrings, TObject)
  int Count() const { return (int)FItems.size(); }
  const std::string& Strings(int Index) const;
  void SetStrings(int Index, const std::string& Value);
  const std::string& operator[](int Index) const { return Strings(Index); }
  int Add(const std::string& S);
  void Insert(int Index, const std::string& S);
  void Delete(int Index);
  void Clear();
  int IndexOf(const std::string& S) const;
  void Assign(const TStrings& Source);
  // Lines joined, each ended by CR LF, as the platform's Text property gives them.
  std::string Text() const;
  // Splits at CR LF, CR or LF; a final line break does not make an empty last line.
  void SetText(const std::string& Value);
  const std::vector<std::string>& Lines() const { return FItems; }
  bool operator==(const TStrings& O) const { return FItems == O.FItems; }

  TNotifyEvent OnChange;

 protected:
  void Changed();

 private:
  std::vector<std::string> FItems;
};

class TStringList : public TStrings {
 public:
  T_CLASS(TStringList, TStrings)
  TStringList() = default;
  TStringList(std::initializer_list<std::string> Lines) {
    for (const auto& L : Lines) Add(L);
  }
};
