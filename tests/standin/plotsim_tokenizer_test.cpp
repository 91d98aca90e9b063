// The simulator's tokenizers: each case is a byte stream of one dialect and
// the tokens it must give, the same whether the stream arrives whole or one
// byte at a time.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "plotter/wire_tokens.h"

namespace {

using plotsim::Dialect;
using plotsim::Token;
using plotsim::TokenKind;

// One line per token: "PU(1,2)", ";", "<begin>", "<end>", "<area?>", "<arc!>",
// "<bad>", "<open:TEXT>", "<stray>", "<params?>PU" for malformed parameters.
std::string Describe(const std::vector<Token>& tokens) {
    std::string out;
    for (const Token& token : tokens) {
        if (!out.empty()) out += ' ';
        // Here `continue` moves the for loop on to the next token, so only a Command, the one case
        // that breaks, reaches the mnemonic and parameter output below.
        switch (token.kind) {
            case TokenKind::JobBegin: out += "<begin>"; continue;
            case TokenKind::JobEnd: out += "<end>"; continue;
            case TokenKind::Empty: out += ";"; continue;
            case TokenKind::AreaQueryEtx: out += "<area?>"; continue;
            case TokenKind::InternalArc: out += "<arc!>"; continue;
            case TokenKind::BadCommand: out += "<bad>"; continue;
            case TokenKind::Unterminated: out += "<open:" + token.text + ">"; continue;
            case TokenKind::StrayByte: out += "<stray>"; continue;
            case TokenKind::Command: break;
        }
        // The mark does not replace the rest: "PD1.2.3,4;" loses its malformed first number but
        // still prints the good one, giving "<params?>PD(4)".
        if (!token.paramsValid) out += "<params?>";
        out += token.Mnemonic();
        // Tells the two endings of a mnemonic apart: in Korvel-1 "OI;" prints as "OI!", while
        // "O0,0" ended by \x03 prints as "O(0,0)". A leading "!", as in "!PG", belongs to the
        // mnemonic itself.
        if (token.semicolonForm) out += "!";
        if (!token.params.empty()) {
            out += "(";
            for (size_t i = 0; i < token.params.size(); ++i) {
                char number[32];
                // %g drops trailing zeros, so 100.00 prints as "100" and -5.50 as "-5.5". It keeps
                // six significant digits, so finer differences do not show in a comparison.
                std::snprintf(number, sizeof number, "%g", token.params[i]);
                out += (i ? "," : "") + std::string(number);
            }
            out += ")";
        }
    }
    return out;
}

// Runs one whole stream through a single state. Tokens from successive feeds gather in the same
// vector, and the closing call adds whatever is still open, such as "<open:PD3.00>" for a last
// command without its terminator.
std::string Tokenize(Dialect dialect, const std::string& bytes, bool byteByByte) {
    plotsim::TokenizerState state;
    state.dialect = dialect;
    std::vector<Token> tokens;
    if (byteByByte) {
        // The one-byte buffer is gone after each pass, so a partial command can survive to the
        // next call only inside state.
        for (char c : bytes) plotsim::FeedTokenizer(&state, &c, 1, &tokens);
    } else {
        plotsim::FeedTokenizer(&state, bytes.data(), bytes.size(), &tokens);
    }
    plotsim::EndTokenizerStream(&state, &tokens);
    return Describe(tokens);
}

// The stream is a std::string because it may hold zero bytes; the expected text has none, so a C
// string is enough.
struct TokenCase {
    const char* name;
    Dialect dialect;
    std::string bytes;
    const char* tokens;
};

// The explicit length matters for kEnd: built from the bare literal, it would stop at the zero
// byte and hold three bytes instead of four.
const std::string kBegin("GT\x01\x80", 4);
const std::string kEnd("GT\x01\x00", 4);

// Must stay below kBegin and kEnd, since these globals are initialised in order of definition and
// one case joins both. The literal split before "D1.00" is needed too: a hex escape takes every
// hex digit that follows, so "\x03D1" would be read as one escape.
const TokenCase kCases[] = {
    {"initialise is two commands", Dialect::Korvel2, "IN;IP0,0,1,1;", "IN IP(0,0,1,1)"},
    {"moves, draws, tool up and down", Dialect::Korvel2, "PU100.00,200.00;PD-5.50,0.25;PU;PD;",
     "PU(100,200) PD(-5.5,0.25) PU PD"},
    {"page feed mnemonic has three characters", Dialect::Korvel2, "!PG12.50;", "!PG(12.5)"},
    {"lone terminator after a row of copies", Dialect::Korvel2, "PU1.00,2.00;;", "PU(1,2) ;"},
    {"job tokens around a query", Dialect::Korvel2, kBegin + "OH;" + kEnd, "<begin> OH <end>"},
    {"job token with an unknown fourth byte", Dialect::Korvel2, std::string("GT\x01\x7f", 4) + "IN;", "<bad> IN"},
    {"GT without SOH is an ordinary command", Dialect::Korvel2, "GTX;", "<params?>GT"},
    {"internal arc record", Dialect::Korvel2, "ZCAA1,1.0,2.0,3.0,4.0,5.0,6.0,7.0,8.0;PU;", "<arc!> PU"},
    {"three-point arc is a command", Dialect::Korvel2, "ZC1.00,2.00,3.00,4.00;", "ZC(1,2,3,4)"},
    {"missing terminator at the end", Dialect::Korvel2, "PU1.00,2.00;PD3.00", "PU(1,2) <open:PD3.00>"},
    {"malformed number", Dialect::Korvel2, "PD1.2.3,4;PU1e5,0;", "<params?>PD(4) <params?>PU(0)"},
    {"line break outside a command", Dialect::Korvel2, "IN;\nPU;", "IN <stray> PU"},
    {"binary byte inside a command", Dialect::Korvel2, std::string("PU1\x80,2;"), "<stray> PU(1,2)"},
    {"lower-case mnemonic kept for the report", Dialect::Korvel2, "pu1,2;", "pu(1,2)"},
    {"HP-GL uses the semicolon texts", Dialect::Hpgl, "IN;IP0,0,1,1;PU1.00,2.00;;", "IN IP(0,0,1,1) PU(1,2) ;"},
    {"Korvel-1 initialise, move, draw", Dialect::Korvel1, "=\x03\x03M100.00,200.00\x03" "D1.00,2.00\x03",
     "= ; M(100,200) D(1,2)"},
    {"Korvel-1 area query told from initialise", Dialect::Korvel1, "=\r\rU=\x03\x03", "<area?> = ;"},
    {"Korvel-1 broken query", Dialect::Korvel1, "=\rX=\x03", "<bad> ="},
    {"Korvel-1 tool up, down and arc", Dialect::Korvel1, "E0,0\x03*-1,0.00,0.00,0.00,0.00,5.00,0.00\x03O0,0\x03",
     "E(0,0) *(-1,0,0,0,0,5,0) O(0,0)"},
    {"Korvel-1 semicolon queries at a boundary", Dialect::Korvel1, "OI;ZI;JO;O0,0\x03", "OI! ZI! JO! O(0,0)"},
    {"Korvel-1 internal arc record", Dialect::Korvel1, "ZCAA1,0,0,0,0,0,0,0,0\x03", "<arc!>"},
    {"Korvel-1 missing ETX", Dialect::Korvel1, "M1.00,2.00", "<open:M1.00,2.00>"},
};

// googletest finds this through the namespace of TokenCase and prints the case name instead of the
// object's raw bytes.
void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }

class TokenizerCases : public testing::TestWithParam<TokenCase> {};

TEST_P(TokenizerCases, GivesTheTokensWhateverTheSlicing) {
    const TokenCase& c = GetParam();
    EXPECT_EQ(Tokenize(c.dialect, c.bytes, false), c.tokens);
    EXPECT_EQ(Tokenize(c.dialect, c.bytes, true), c.tokens);
}

INSTANTIATE_TEST_SUITE_P(Dialects, TokenizerCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TokenCase>& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so "HP-GL
                             // uses" becomes "HP_GL_uses". Names that differ only in punctuation
                             // would collide.
                             for (const char* p = info.param.name; *p; ++p) name += isalnum(*p) ? *p : '_';
                             return name;
                         });

TEST(Tokenizer, CommandWithoutTerminatorIsReportedInBoundedPieces) {
    plotsim::TokenizerState state;
    std::vector<Token> tokens;
    std::string endless = "PU" + std::string(1000, '1');
    plotsim::FeedTokenizer(&state, endless.data(), endless.size(), &tokens);
    plotsim::EndTokenizerStream(&state, &tokens);
    // The sizes must add up to the 1002 bytes fed, which shows that cutting the text into pieces
    // neither drops nor repeats a byte.
    size_t total = 0;
    for (const Token& token : tokens) {
        EXPECT_EQ(token.kind, TokenKind::Unterminated);
        EXPECT_LE(token.text.size(), plotsim::kMaxCommandBytes);
        total += token.text.size();
    }
    EXPECT_EQ(total, endless.size());
}

// The first command split across feeds starts at byte 3 of the first chunk. "ZCAA;" starts at
// index 4 of the second, after the 5 bytes already fed, hence 9.
TEST(Tokenizer, OffsetsCountFromTheStreamStart) {
    plotsim::TokenizerState state;
    std::vector<Token> tokens;
    plotsim::FeedTokenizer(&state, "IN;PU", 5, &tokens);
    plotsim::FeedTokenizer(&state, "1,2;ZCAA;", 9, &tokens);
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[1].offset, 3u);
    EXPECT_EQ(tokens[1].text, "PU1,2;");
    EXPECT_EQ(tokens[2].offset, 9u);
}

}  // namespace
