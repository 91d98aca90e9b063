// The semicolon dialect (Korvel-2, and HP-GL with the same texts): every
// command runs up to ';'; the mnemonic is two capital letters or "!PG";
// "ZCAA" opens the spool's internal arc record, which never belongs on the
// wire. No whitespace or control byte belongs anywhere outside the job tokens.
#include "wire_tokens.h"

namespace plotsim {

namespace {

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

void ParseSemicolonBody(std::string_view body, Token* token) {
    if (IsInternalArc(body)) {
        token->kind = TokenKind::InternalArc;
        return;
    }
    size_t length = 0;
    if (body.size() >= 3 && body[0] == '!' && body[1] == 'P' && body[2] == 'G') {
        length = 3;
    } else if (body.size() >= 2 && IsCapital(body[0]) && IsCapital(body[1])) {
        length = 2;
    } else {
        // Not a mnemonic: keep the leading non-numeric part to report it.
        length = body.find_first_of("0123456789-.,");
        if (length == std::string_view::npos) length = body.size();
    }
    token->mnemonicLength = length;
    token->paramsValid = ParseParameters(body.substr(length), &token->params);
}

}  // namespace

void TakeSemicolonCommand(TokenizerState* state, std::string_view text, TokenSink* sink) {
    const std::string_view body = text.substr(0, text.size() - 1);
    Token& token = FreshToken(state, body.empty() ? TokenKind::Empty : TokenKind::Command, state->partialStart);
    token.text.assign(text);
    if (!body.empty()) ParseSemicolonBody(body, &token);
    sink->Take(token);
}

void FeedSemicolonByte(TokenizerState* state, char byte, TokenSink* sink) {
    if ((state->partial.empty() ? byte : state->partial[0]) == 'G') {
        state->partial.push_back(byte);
        if (ContinueJobToken(state, sink)) return;
        state->partial.pop_back();
    }

    if (byte == ';') {
        state->partial.push_back(byte);
        TakeSemicolonCommand(state, state->partial, sink);
        state->partial.clear();
    } else {
        TakeCommandByte(state, byte, sink);
    }
}

}  // namespace plotsim
