// The commands each dialect accepts, with their parameter counts. Korvel-2
// knows every text of the command table; the HP-GL plotter the standard
// instructions the plug-in writes and, as the maker's plotters do in that
// mode, the model query ZI; Korvel-1 its one-letter commands and the
// semicolon-form queries.
#include <array>
#include <cstdint>
#include <string_view>

#include "plotter.h"

namespace plotsim {

namespace {

struct CommandRule {
    const char* mnemonic;
    std::initializer_list<int> counts;  // accepted parameter counts; empty: any even count (pairs)
};

// clang-format off
const CommandRule kKorvel2Rules[] = {
    {"IN", {0}},     {"IP", {4}},     {"ZB", {1}},    {"PU", {}},      {"PD", {}},        {"OH", {0}},
    {"!PG", {1}},    {"JO", {0}},     {"JS", {2, 3}}, {"JC", {0}},     {"JD", {2, 3, 7}}, {"JR", {3}},
    {"JI", {2}},     {"SP", {1}},     {"VS", {2}},    {"ZF", {2}},     {"ZO", {1}},       {"ZX", {1}},
    {"ZC", {4}},     {"PA", {}},      {"PR", {}},     {"JA", {2}},     {"JP", {1}},       {"JE", {0, 1, 2}},
    {"AA", {3}},     {"IW", {4}},     {"ZS", {6}},    {"ZD", {2}},     {"OI", {0}},       {"ZI", {0}},
    {"ZG", {2}},     {"DF", {1}},     {"JZ", {1}},    {"JM", {1}},     {"JW", {1}},       {"JH", {0}},
    {"NR", {1}},     {"JV", {1}},     {"JL", {0}},
};

const CommandRule kHpglRules[] = {
    {"IN", {0}}, {"IP", {0, 4}}, {"PU", {}},     {"PD", {}},     {"PA", {}},     {"PR", {}},
    {"SP", {0, 1}}, {"VS", {0, 1, 2}}, {"AA", {3, 4}}, {"OH", {0}}, {"OI", {0}}, {"ZI", {0}},
};

const CommandRule kKorvel1Rules[] = {
    {"=", {0}}, {"M", {2}}, {"D", {2}}, {"O", {2}}, {"E", {2}}, {"*", {7}},
};
// clang-format on

const CommandRule kKorvel1SemicolonRules[] = {{"OI", {0}}, {"ZI", {0}}, {"JO", {0}}};

// A dialect's rules with an index of the two-capital mnemonics, so that the
// commonest commands are found without a walk through the table.
class RuleTable {
public:
    template <size_t N>
    explicit RuleTable(const CommandRule (&rules)[N]) : rules_(rules), count_(N) {
        byPair_.fill(-1);
        for (size_t i = 0; i < N; ++i) {
            const int pair = PairIndex(rules[i].mnemonic);
            if (pair >= 0) byPair_[static_cast<size_t>(pair)] = static_cast<int16_t>(i);
        }
    }

    const CommandRule* Find(std::string_view mnemonic) const {
        const int pair = PairIndex(mnemonic);
        if (pair >= 0)
            return byPair_[static_cast<size_t>(pair)] < 0 ? nullptr : &rules_[byPair_[static_cast<size_t>(pair)]];
        for (size_t i = 0; i < count_; ++i) {
            if (mnemonic == rules_[i].mnemonic) return &rules_[i];
        }
        return nullptr;
    }

private:
    static int PairIndex(std::string_view mnemonic) {
        auto capital = [](char c) { return c >= 'A' && c <= 'Z'; };
        if (mnemonic.size() != 2 || !capital(mnemonic[0]) || !capital(mnemonic[1])) return -1;
        return (mnemonic[0] - 'A') * 26 + (mnemonic[1] - 'A');
    }

    const CommandRule* rules_;
    size_t count_;
    std::array<int16_t, 26 * 26> byPair_{};
};

const RuleTable kKorvel2Table(kKorvel2Rules);
const RuleTable kHpglTable(kHpglRules);
const RuleTable kKorvel1Table(kKorvel1Rules);
const RuleTable kKorvel1SemicolonTable(kKorvel1SemicolonRules);

bool Check(const RuleTable& table, const Token& token, bool* known) {
    const CommandRule* rule = table.Find(token.Mnemonic());
    *known = rule != nullptr;
    if (rule == nullptr || !token.paramsValid) return false;
    const int count = static_cast<int>(token.params.size());
    if (rule->counts.size() == 0) return count % 2 == 0;
    for (int allowed : rule->counts) {
        if (count == allowed) return true;
    }
    return false;
}

}  // namespace

bool CommandAccepted(Dialect dialect, const Token& token, bool* known) {
    switch (dialect) {
        case Dialect::Korvel2: return Check(kKorvel2Table, token, known);
        case Dialect::Hpgl: return Check(kHpglTable, token, known);
        case Dialect::Korvel1:
            return token.semicolonForm ? Check(kKorvel1SemicolonTable, token, known)
                                       : Check(kKorvel1Table, token, known);
    }
    *known = false;
    return false;
}

}  // namespace plotsim
