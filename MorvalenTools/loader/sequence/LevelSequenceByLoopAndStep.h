// LevelSequenceByLoopAndStep: a schedule of loops, each applying from its `m_levelMin` on, made of steps
// whose levels come in a deterministic shuffled order. From the last loop's m_levelMin on, play cycles
// through that loop's steps forever; a step of m levels reshuffles them every m indices with a new seed
// (`_seed` + the index divided by m). Indices below the first loop are shifted into it by whole turns of
// its steps. Results are cached per index and never change for an index, run after run.
//   {"$type": "LevelSequenceByLoopAndStep", "_seed": 7, "_defaultlevel": "Data/Levels/Level01",
//    "_loops": [{"m_levelMin": 0, "m_steps": [{"m_levels": ["Data/Levels/Level01", ...]}]}]}
#pragma once

#include "MorvalenTools/loader/sequence/LevelSequence.h"
#include "engine/assets/AssetRef.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace MorvalenTools::LoaderManager::Sequence {

// Knuth's subtractive generator (seed constant 161803398, 55 words of state), the one whose first
// output decides a ShuffleOrdered.
class SubtractiveRandom {
public:
    explicit SubtractiveRandom(std::int32_t seed);
    // The next output, 0..2147483646.
    std::int32_t Next();

private:
    static constexpr std::int32_t MBIG = 2147483647;
    std::array<std::int32_t, 56> _state{};  // positions 1..55
    int _inext = 0, _inextp = 21;
};

class LevelSequenceByLoopAndStep : public LevelSequence {
public:
    struct Step {
        std::vector<tf::AssetRef<ContentData>> m_levels;
        template <class V> void Fields(V& v) { v("m_levels", m_levels); }
        int LevelCount() const { return static_cast<int>(m_levels.size()); }
        ContentData* GetLevel(int index) const { return m_levels[static_cast<std::size_t>(index)].get(); }
        // The level of absolute index `index`, in this step's order for (index div m, seed).
        ContentData* GetShuffledLevel(int index, int seed) const;
    };
    struct Loop {
        int m_levelMin = 0;
        std::vector<Step> m_steps;
        template <class V> void Fields(V& v) { v("m_levelMin", m_levelMin); v("m_steps", m_steps); }
        int LevelMin() const { return m_levelMin; }
        int NumberOfStep() const { return static_cast<int>(m_steps.size()); }
        const Step& GetStep(int index) const { return m_steps[static_cast<std::size_t>(index)]; }
        ContentData* GetLevel(int index, int seed) const;
    };

    tf::AssetRef<ContentData> _defaultlevel;
    int _seed = 0;
    std::vector<Loop> _loops;

    template <class V> void Fields(V& v) { v("_defaultlevel", _defaultlevel); v("_seed", _seed); v("_loops", _loops); }
    TF_VISIT_FIELDS

    ContentData* GetLevel(int index) override;
    std::vector<ContentData*> AllLevels() const override;

    // The same elements in a seed-determined order; the first stays first, one random number is drawn.
    template <class E>
    static std::vector<E> ShuffleOrdered(const std::vector<E>& list, int seed) {
        std::vector<E> pool = list, result;
        if (pool.empty()) return result;
        const std::int32_t a = SubtractiveRandom(seed).Next();
        std::size_t i = 0;
        for (;;) {
            result.push_back(pool[i]);
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
            if (pool.empty()) return result;
            i = static_cast<std::size_t>(a) % pool.size();
        }
    }

    void Validate(std::vector<std::string>& problems);

private:
    std::map<int, ContentData*> _cachedLevels;
};

}  // namespace MorvalenTools::LoaderManager::Sequence
