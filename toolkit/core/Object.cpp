/*
 * Supplies the lifetime token behind TWeakRef, the name comparison and the rounded scaling.
 */
#include "toolkit/core/Object.h"
#include "toolkit/core/Types.h"

#include <cstdlib>

TObject::TObject() : FAlive(std::make_shared<char>(0)) {}
// FAlive is released after derived destructors have run, so tokens still count as alive inside
// them.
TObject::~TObject() = default;

static char LowerAscii(char C) { return (C >= 'A' && C <= 'Z') ? char(C - 'A' + 'a') : C; }

bool SameText(const std::string& A, const std::string& B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I)
    if (LowerAscii(A[I]) != LowerAscii(B[I])) return false;
  return true;
}

int MulDiv(int A, int B, int C) {
  if (C == 0) return -1;
  long long P = (long long)A * B;
  long long Half = std::llabs((long long)C) / 2;
  // Round half away from zero, as the platform does.
  long long Q = ((P < 0) != (C < 0)) ? (P - ((P < 0) ? Half : -Half)) / C : (P + ((P < 0) ? -Half : Half)) / C;
  return (int)Q;
}
