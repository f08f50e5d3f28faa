#pragma once

#include <vector>

namespace SPK {

// A parameter's curve over a particle's life (x from 0 at birth to 1 at death): entries
// (x, y0, y1), where each particle takes its own point between y0 and y1, drawn once at
// birth; between entries the value is linear, beyond the ends it keeps the end's value.
class Interpolator {
public:
    struct Entry {
        float x;
        float y0;
        float y1;
    };

    void addEntry(float x, float y) { addEntry(x, y, y); }
    void addEntry(float x, float y0, float y1);
    void clearGraph() { entries_.clear(); }
    const std::vector<Entry>& getGraph() const { return entries_; }

    // The value at x for a particle whose drawn share between y0 and y1 is blend (0 to 1);
    // 0 without entries.
    float interpolate(float x, float blend) const;

private:
    std::vector<Entry> entries_; // sorted by x
};

} // namespace SPK
