#pragma once
#include <cstdint>

// The value counter of a checker's run: the levels of values nested in values (function
// notations, calc() parentheses, var() fallbacks, colour origins, conditions, selector arguments)
// and the matcher steps of the declaration being checked. Past 64 levels, or past a declaration's
// budget of steps, the rest of the declaration is exhausted: whoever meets the limit first
// reports it once (takeReport), and every later step answers "nothing more", without recursing.
class StyleValueDepth {
public:
    static constexpr int maxLevels = 64;
    static constexpr uint64_t baseSteps = 100000;
    static constexpr uint64_t stepsPerToken = 200;

    // A declaration of so many tokens (nested tokens counted) begins: a fresh budget.
    void beginDeclaration(uint64_t tokens)
    {
        steps = 0;
        budget = baseSteps + stepsPerToken * tokens;
        exhausted = false;
        reported = false;
        counting = true;
    }
    // Its check is over: what comes until the next one is not limited (the figures stay).
    void endDeclaration()
    {
        exhausted = false;
        reported = false;
        counting = false;
    }
    // One matcher step; false once the declaration is exhausted.
    bool step()
    {
        if (exhausted)
            return false;
        if (counting && ++steps > budget)
            exhausted = true;
        return !exhausted;
    }
    bool isExhausted() const { return exhausted; }
    // True for the one caller that reports the exhaustion.
    bool takeReport()
    {
        if (!exhausted || reported)
            return false;
        reported = true;
        return true;
    }
    int level() const { return levels; }
    uint64_t stepsTaken() const { return steps; }
    uint64_t stepBudget() const { return budget; }

    // One level deeper while it lives; false (and the rest exhausted until the declaration ends)
    // past the limit or once exhausted.
    class Level {
    public:
        explicit Level(StyleValueDepth &depth) : depth(depth)
        {
            ++depth.levels;
            if (depth.levels > maxLevels)
                depth.exhausted = true;
            allowed = !depth.exhausted;
        }
        Level(const Level &) = delete;
        Level &operator=(const Level &) = delete;
        ~Level() { --depth.levels; }
        explicit operator bool() const { return allowed; }

    private:
        StyleValueDepth &depth;
        bool allowed;
    };

private:
    uint64_t steps = 0;
    uint64_t budget = baseSteps;
    int levels = 0;
    bool exhausted = false;
    bool reported = false;
    bool counting = false;  // between beginDeclaration and endDeclaration
};
