#pragma once
// The shared steps of the module-marking operations of the project document
// (projectdoc_marking*.cpp); not for use outside them.
#include "content/objects/collection.h"
#include "document/modulemarking/modulemarkingjob.h"

#include <cstdint>
#include <string>

namespace marking {

// The right end of a band that reaches past everything on the label.
constexpr int64_t kFarEdge = INT32_MAX;
// Largest margin or gap an edit accepts (1 m).
constexpr int64_t kMaxMargin = 1000000;

// Length (width x multiplier) and start of module n of a row, and the end
// of its last module, in 64 bits; -1 for an n outside the row.
int64_t Length(const CModuleMarkingRow& row, int n);
int64_t Position(const CModuleMarkingRow& row, int n);
int64_t StripEnd(const CModuleMarkingRow& row);

// The refusal of a command that meets a limit, said to the user; false.
bool Refuse(const std::string& text);
// "12.4 mm" for a length in um.
std::string Mm(int64_t um);

// Why the strip of `after` cannot replace that of `before`: a strip that
// grows past the longest strip (free length) or past its material (fixed
// length). Empty when it can; a strip that does not grow always can.
std::string LengthRefusal(const CModuleMarkingJob& before, const CModuleMarkingJob& after);

// Why `k` modules cannot be added to `row` (module Count and the 100
// slots a strip holds); empty when they can.
std::string RoomRefusal(const CModuleMarkingRow& row, int64_t k);

// Whether the current row of a job keeps its limits: 1..100 modules, the
// current index inside them, positive widths and multipliers, no negative
// margin or gap, and a strip whose every position fits 32 bits.
bool IsSound(const CModuleMarkingJob& job);

// The band operations of a collection on 64-bit positions, clamped to the
// 32-bit range the objects hold; a zero move or stretch does nothing.
class Bands {
public:
    explicit Bands(CGraphCollection& c);
    void Offset(int64_t from, int64_t to, int64_t delta);
    void Delete(int64_t from, int64_t to);
    void Scale(int64_t from, int64_t to, int64_t delta);
    // Module n of `row` grows by delta at its end; what follows moves along.
    void Resize(const CModuleMarkingRow& row, int n, int64_t delta);

private:
    CGraphCollection& m_c;
};

} // namespace marking
