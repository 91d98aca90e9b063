// The commands each dialect accepts, with their parameter counts. Korvel-2
// knows every text of the command table; the HP-GL plotter only the standard
// instructions the plug-in writes; Korvel-1 its one-letter commands and the
// semicolon-form queries.
#include "plotter.h"

namespace plotsim {

namespace {

struct CommandRule {
    const char* mnemonic;
    std::initializer_list<int> counts;  // accepted parameter counts; empty: any even count (pairs)
};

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
    {"SP", {0, 1}}, {"VS", {0, 1, 2}}, {"AA", {3, 4}}, {"OH", {0}}, {"OI", {0}},
};

const CommandRule kKorvel1Rules[] = {
    {"=", {0}}, {"M", {2}}, {"D", {2}}, {"O", {2}}, {"E", {2}}, {"*", {7}},
};

const CommandRule kKorvel1SemicolonRules[] = {{"OI", {0}}, {"ZI", {0}}, {"JO", {0}}};

template <size_t N>
bool Check(const CommandRule (&rules)[N], const Token& token, bool* known) {
    for (const CommandRule& rule : rules) {
        if (token.mnemonic != rule.mnemonic) continue;
        *known = true;
        if (!token.paramsValid) return false;
        const int count = static_cast<int>(token.params.size());
        if (rule.counts.size() == 0) return count % 2 == 0;
        for (int allowed : rule.counts) {
            if (count == allowed) return true;
        }
        return false;
    }
    *known = false;
    return false;
}

}  // namespace

bool CommandAccepted(Dialect dialect, const Token& token, bool* known) {
    switch (dialect) {
        case Dialect::Korvel2: return Check(kKorvel2Rules, token, known);
        case Dialect::Hpgl: return Check(kHpglRules, token, known);
        case Dialect::Korvel1:
            return token.semicolonForm ? Check(kKorvel1SemicolonRules, token, known)
                                       : Check(kKorvel1Rules, token, known);
    }
    *known = false;
    return false;
}

}  // namespace plotsim
