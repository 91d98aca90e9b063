// Splitting the byte stream a plotter receives into commands. One tokenizer
// per dialect (semicolon_tokenizer.cpp for Korvel-2 and HP-GL,
// etx_tokenizer.cpp for Korvel-1); both recognise the 4-byte job tokens of
// the printer/cutters at a command boundary. Tokenizers are fed any slicing
// of the stream and split on terminators only.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plotsim {

enum class Dialect { Korvel2, Hpgl, Korvel1 };

enum class TokenKind {
    Command,       // mnemonic plus parameters, terminator seen
    Empty,         // a lone terminator
    JobBegin,      // "GT" SOH 0x80
    JobEnd,        // "GT" SOH 0x00
    AreaQueryEtx,  // Korvel-1 area query "=" CR CR "U"
    InternalArc,   // the spool's arc record "ZCAA..." reached the wire
    BadCommand,    // bytes that form no command (a broken job token or query)
    Unterminated,  // a command without its terminator
    StrayByte,     // a control or binary byte outside the job tokens
};

struct Token {
    TokenKind kind = TokenKind::Command;
    size_t mnemonicLength = 0;   // the mnemonic is the first bytes of text; none for non-commands
    std::vector<double> params;  // comma-separated numbers after the mnemonic
    bool paramsValid = true;     // false when a parameter is not a plain decimal number
    bool semicolonForm = false;  // Korvel-1 only: the command ended with ';'
    std::string text;            // the raw bytes, terminator included
    size_t offset = 0;           // offset of the first byte in the stream

    // "PU", "!PG", "M", "=", ... ; empty for non-commands.
    std::string_view Mnemonic() const { return std::string_view(text).substr(0, mnemonicLength); }
};

// Longest command a tokenizer waits for before it reports a missing terminator.
constexpr size_t kMaxCommandBytes = 256;

// Where the tokenizers put each token they complete. The token passed is
// valid only during the call (the tokenizer reuses it for the next one).
struct TokenSink {
    virtual void Take(const Token& token) = 0;

protected:
    ~TokenSink() = default;
};

struct TokenizerState {
    Dialect dialect = Dialect::Korvel2;
    std::string partial;     // bytes since the last boundary
    size_t partialStart = 0; // stream offset of partial's first byte
    size_t offset = 0;       // stream offset of the next byte
    Token scratch;           // the token being filled; its buffers are kept from one token to the next
};

// Feeds bytes and hands each completed token to the sink.
void FeedTokenizer(TokenizerState* state, const char* data, size_t size, TokenSink* sink);
// The same, appending a copy of each token.
void FeedTokenizer(TokenizerState* state, const char* data, size_t size, std::vector<Token>* out);

// The stream ended (the connection closed): a pending partial command is reported unterminated.
void EndTokenizerStream(TokenizerState* state, TokenSink* sink);
void EndTokenizerStream(TokenizerState* state, std::vector<Token>* out);

// Dialect-specific steps, called by FeedTokenizer for one byte each.
void FeedSemicolonByte(TokenizerState* state, char byte, TokenSink* sink);
void FeedEtxByte(TokenizerState* state, char byte, TokenSink* sink);
// A whole command at a boundary, its text ending with the terminator (for
// Korvel-1: ETX, or ';' after a two-capital query): emits its token.
void TakeSemicolonCommand(TokenizerState* state, std::string_view text, TokenSink* sink);
void TakeEtxCommand(TokenizerState* state, std::string_view text, TokenSink* sink);

// Shared helpers of the tokenizers.
// The scratch token, cleared, of the kind and starting at offset.
Token& FreshToken(TokenizerState* state, TokenKind kind, size_t offset);
// Whether partial (non-empty) is still a prefix of a job token, or completes
// one; on completion the token is emitted and partial cleared.
bool ContinueJobToken(TokenizerState* state, TokenSink* sink);
// Whether a command's body is the spool's internal arc record "ZCAA...".
bool IsInternalArc(std::string_view body);
// Splits "1.00,-2,3.5" into numbers; false when one is not -?digits[.digits].
bool ParseParameters(std::string_view text, std::vector<double>* params);
// Emits the partial bytes as a token of the kind, and clears them.
void EmitPartial(TokenizerState* state, TokenKind kind, TokenSink* sink);
// A byte that is neither a terminator nor a job token: a control or non-ASCII
// byte is a stray token of its own; any other joins the command, which is cut
// off as unterminated once it reaches kMaxCommandBytes.
void TakeCommandByte(TokenizerState* state, char byte, TokenSink* sink);

const char* DialectName(Dialect dialect);
bool ParseDialect(const std::string& name, Dialect* dialect);

}  // namespace plotsim
