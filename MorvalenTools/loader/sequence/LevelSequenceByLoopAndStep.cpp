/*
 * Picks the level for an index from a schedule of loops and steps, the same way on every run.
 * GetLevel chooses the loop, the loop chooses a step by the distance from its m_levelMin, and the
 * step chooses a level from a shuffle whose order comes from one SubtractiveRandom output. Results
 * are kept in _cachedLevels, so an index is worked out once.
 */
#include "MorvalenTools/loader/sequence/LevelSequenceByLoopAndStep.h"

#include "engine/reflect/TypeRegistry.h"

#include <cstdlib>

namespace MorvalenTools::LoaderManager::Sequence {

TF_REGISTER_TYPE(LevelSequenceByLoopAndStep, "LevelSequenceByLoopAndStep",
                 "MorvalenTools.LoaderManager.Sequence.LevelSequenceByLoopAndStep");

namespace {
// Seeds and the generator's words wrap around like the 32-bit sums they are (a seed above the
// generator's constant makes its first word negative).
int WrappingAdd(int a, int b) {
    // Unsigned arithmetic wraps by definition, where a signed overflow would be undefined
    // behaviour.
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
int WrappingSub(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
}  // namespace

SubtractiveRandom::SubtractiveRandom(std::int32_t seed) {
    // INT32_MIN has no positive counterpart in 32 bits, so abs cannot be used on it.
    const std::int32_t t = seed == INT32_MIN ? MBIG : std::abs(seed);
    std::int32_t mj = WrappingSub(161803398, t);
    _state[55] = mj;
    std::int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so ii visits 1..54 once each, in scattered order (21, 42, 8,
        // ...). Position 55 was filled above and position 0 stays unused.
        const int ii = (21 * i) % 55;
        _state[static_cast<std::size_t>(ii)] = mk;
        mk = WrappingSub(mj, mk);
        if (mk < 0) mk = WrappingAdd(mk, MBIG);
        mj = _state[static_cast<std::size_t>(ii)];
    }
    // Four mixing passes over the whole state. The partner index stays in 1..55: i = 24 reads
    // position 55, i = 25 reads position 1.
    for (int k = 0; k < 4; ++k)
        for (int i = 1; i < 56; ++i) {
            auto& s = _state[static_cast<std::size_t>(i)];
            s = WrappingSub(s, _state[static_cast<std::size_t>(1 + (i + 30) % 55)]);
            if (s < 0) s = WrappingAdd(s, MBIG);
        }
    _inext = 0;
    _inextp = 21;
}

// The two positions walk the state 21 apart and wrap from 55 to 1, skipping the unused 0. The
// first call subtracts word 22 from word 1 and stores the result in word 1, so later calls depend
// on earlier ones.
std::int32_t SubtractiveRandom::Next() {
    if (++_inext >= 56) _inext = 1;
    if (++_inextp >= 56) _inextp = 1;
    std::int32_t v = WrappingSub(_state[static_cast<std::size_t>(_inext)], _state[static_cast<std::size_t>(_inextp)]);
    if (v == MBIG) --v;
    if (v < 0) v = WrappingAdd(v, MBIG);
    _state[static_cast<std::size_t>(_inext)] = v;
    return v;
}

ContentData* LevelSequenceByLoopAndStep::Step::GetShuffledLevel(int index, int seed) const {
    const int m = LevelCount();
    if (m == 0) return nullptr;
    // Works on the absolute index. With 4 levels and index 10, q is 2, the shuffle uses seed + 2
    // and the level is at position 10 - 8 = 2 of it.
    const int q = index / m;
    std::vector<ContentData*> levels;
    levels.reserve(m_levels.size());
    for (const auto& ref : m_levels) levels.push_back(ref.get());
    return ShuffleOrdered(levels, WrappingAdd(seed, q))[static_cast<std::size_t>(index - q * m)];
}

ContentData* LevelSequenceByLoopAndStep::Loop::GetLevel(int index, int seed) const {
    if (m_steps.empty()) return nullptr;
    // Needs index >= m_levelMin, which GetLevel ensures, as a negative remainder would index
    // outside m_steps. With m_levelMin 5 and 2 steps, index 8 gives d = 3 and step 1.
    const int d = index - m_levelMin;
    return GetStep(d % NumberOfStep()).GetShuffledLevel(index, seed);
}

ContentData* LevelSequenceByLoopAndStep::GetLevel(int index) {
    index = CheckedIndex(index);
    if (auto cached = _cachedLevels.find(index); cached != _cachedLevels.end()) return cached->second;
    // Searched from the back, so the last loop in the list that has begun wins.
    for (auto loop = _loops.rbegin(); loop != _loops.rend(); ++loop) {
        if (loop->m_levelMin > index) continue;
        ContentData* level = loop->GetLevel(index, _seed);
        _cachedLevels[index] = level;
        return level;
    }
    if (_loops.empty()) return _defaultlevel.get();
    const Loop& first = _loops.front();
    // Also guards the division by the step count below.
    if (first.m_steps.empty()) return nullptr;
    const int steps = first.NumberOfStep();
    // Whole turns of the first loop's steps, added at once.
    const long long turns = (static_cast<long long>(first.m_levelMin) - index + steps - 1) / steps;
    // The turns are rounded up, giving the smallest index in the loop with the same place in the
    // step cycle. With m_levelMin 10, 4 steps and index 3, turns is (7 + 3) / 4 = 2 and shifted is
    // 11.
    const int shifted = static_cast<int>(index + turns * steps);
    if (auto cached = _cachedLevels.find(shifted); cached != _cachedLevels.end()) return cached->second;
    ContentData* level = first.GetLevel(shifted, _seed);
    _cachedLevels.emplace(shifted, level);
    return level;
}

std::vector<ContentData*> LevelSequenceByLoopAndStep::AllLevels() const {
    std::vector<ContentData*> out;
    for (const Loop& loop : _loops)
        for (const Step& step : loop.m_steps)
            for (const auto& ref : step.m_levels)
                if (ContentData* level = ref.get()) out.push_back(level);
    return out;
}

void LevelSequenceByLoopAndStep::Validate(std::vector<std::string>& problems) {
    for (std::size_t l = 0; l < _loops.size(); ++l) {
        if (_loops[l].m_steps.empty()) problems.push_back("_loops[" + std::to_string(l) + "]: a loop needs a step");
        for (std::size_t s = 0; s < _loops[l].m_steps.size(); ++s) {
            const std::string step = "_loops[" + std::to_string(l) + "].m_steps[" + std::to_string(s) + "]";
            if (_loops[l].m_steps[s].m_levels.empty()) problems.push_back(step + ": a step needs a level");
            for (std::size_t i = 0; i < _loops[l].m_steps[s].m_levels.size(); ++i)
                if (_loops[l].m_steps[s].m_levels[i].path().empty())
                    problems.push_back(step + ".m_levels[" + std::to_string(i) + "]: names no level");
        }
    }
}

}  // namespace MorvalenTools::LoaderManager::Sequence
