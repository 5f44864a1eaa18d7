// Unit formulas: the variable is substituted as text, the text is cut into
// tokens, and an operator-precedence machine with two stacks reduces them.
#include "tavconf/editors/Calctransunit.h"

#include "platform/rtl/Numbers.h"
#include <cmath>
#include <vector>

namespace {

struct Token {
    rtl::AnsiString text;
    bool isNumber = false;
    double value = 0.0;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether a trimmed piece of formula text is a number of the formula
// language, and its value: an optional sign, digits with at most one locale
// decimal separator (a lone separator reads as 0), an optional exponent whose
// digits may be missing (it then counts as 0, so "1E" reads as 1), a finite
// value. The piece "1E" is what a formula such as "x*1E-3" leaves before its
// '-', which starts the next number.
bool ReadNumber(std::string_view text, double& value) {
    const char sep = rtl::DecimalSeparator();
    std::size_t i = 0;
    rtl::AnsiString number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i]))
            digits = true;
        else if (text[i] == sep && !point)
            point = true;
        else
            break;
        number += text[i];
    }
    if (!digits && !point) return false;
    if (!digits) number += '0';
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        std::size_t end = i + 1;
        if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
        const std::size_t firstDigit = end;
        while (end < text.size() && IsDigit(text[end]))
            ++end;
        if (end > firstDigit) number.append(text.substr(i, end - i));
        i = end;
    }
    return i == text.size() && rtl::TryStrToFloat(number, value);
}

Token MakeToken(rtl::AnsiString text) {
    Token t;
    t.isNumber = ReadNumber(text, t.value);
    t.text = std::move(text);
    return t;
}

std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    rtl::AnsiString piece;
    // A piece that does not read as a number (a foreign name, a lone '-', a
    // constant with the other decimal separator) is dropped without an error.
    auto closePiece = [&] {
        Token t = MakeToken(rtl::Trim(piece));
        if (t.isNumber) tokens.push_back(std::move(t));
        piece.clear();
    };
    for (char c : text) {
        if (c == '-') {
            // A minus is never an operator: it starts the next number.
            closePiece();
            piece.assign(1, '-');
        } else if (IsOperatorChar(c)) {
            closePiece();
            tokens.push_back(Token{rtl::AnsiString(1, c), false, 0.0});
        } else {
            piece.push_back(c);
        }
    }
    closePiece();

    // "a -b" between two numbers is a subtraction: it becomes "a + -b".
    // -0 is not below zero and gets no '+'.
    for (std::size_t k = 0; k + 1 < tokens.size(); ++k) {
        if (tokens[k].isNumber && tokens[k + 1].isNumber && tokens[k + 1].value < 0.0) {
            tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(k) + 1, Token{"+", false, 0.0});
            ++k;
        }
    }
    return tokens;
}

double ApplyOperator(double right, char op, double left) {
    switch (op) {
    case '*':
        return left * right;
    case '+':
        return left + right;
    case '/':
        return right == 0.0 ? FormulaErrorValue : left / right;
    default:
        return FormulaErrorValue;
    }
}

// The working state of one evaluation. The bottom of the operator stack is
// '@'; the bottom of the value stack is the start value -999999, which an
// operator without a left operand takes as that operand.
class FormulaMachine {
  public:
    explicit FormulaMachine(std::vector<Token> tokens) : tokens_(std::move(tokens)) {
        ops_.push_back('@');
        values_.push_back(FormulaErrorValue);
    }

    double Run() {
        while (pos_ < tokens_.size()) {
            if (pos_ + 1 == tokens_.size() && ops_.back() != '@') tokens_.push_back(Token{"@", false, 0.0});
            const Token& token = tokens_[pos_];
            if (token.isNumber) {
                values_.push_back(token.value);
                ++pos_;
                continue;
            }
            const char tok = token.text.empty() ? '@' : token.text[0];
            const char top = ops_.back();
            bool ok = true;
            if (top == '@') {
                if (tok == ')') return FormulaErrorValue;
                if (tok == '@') return values_.back();
                PushOperatorToken(tok);
            } else if (top == '(') {
                if (tok == ')')
                    DropOpenParen();
                else if (tok == '@')
                    return FormulaErrorValue;
                else
                    PushOperatorToken(tok);
            } else if (top == '*' || top == '/') {
                if (tok == '(')
                    PushOperatorToken(tok);
                else if (tok == '*' || tok == '/')
                    ok = ReduceAndPushOperator(tok);
                else
                    ok = ReduceOperator();
            } else { // '+'
                if (tok == '(' || tok == '*' || tok == '/')
                    PushOperatorToken(tok);
                else if (tok == '+')
                    ok = ReduceAndPushOperator(tok);
                else
                    ok = ReduceOperator();
            }
            if (!ok) return FormulaErrorValue;
        }
        return values_.back();
    }

  private:
    void PushOperatorToken(char tok) {
        ops_.push_back(tok);
        ++pos_;
    }

    bool ReduceOperator() {
        const char op = ops_.back();
        ops_.pop_back();
        if (values_.size() < 2) return false;
        const double right = values_.back();
        values_.pop_back();
        const double left = values_.back();
        values_.pop_back();
        values_.push_back(ApplyOperator(right, op, left));
        return true;
    }

    bool ReduceAndPushOperator(char tok) {
        if (!ReduceOperator()) return false;
        PushOperatorToken(tok);
        return true;
    }

    void DropOpenParen() {
        ops_.pop_back();
        ++pos_;
    }

    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    std::vector<char> ops_;
    std::vector<double> values_;
};

} // namespace

bool IsOperatorChar(char c) {
    return c == '(' || c == ')' || c == '*' || c == '+' || c == '-' || c == '/';
}

rtl::AnsiString SubstituteVariable(std::string_view formula, std::string_view varName, double value) {
    // Fixed notation with 7 decimals in the locale's separator, so the value
    // always reads back; the text grows with the value, never past a buffer.
    const rtl::AnsiString valueText = rtl::FormatDecimals(value, 7);

    rtl::AnsiString out(formula);
    if (varName.empty()) return out;
    std::size_t at = out.find(varName);
    while (at != rtl::AnsiString::npos) {
        out.replace(at, varName.size(), valueText);
        at = out.find(varName, at + valueText.size());
    }
    return out;
}

rtl::StringList TokenizeFormula(std::string_view text) {
    rtl::StringList list;
    for (Token& t : Tokenize(text))
        list.push_back(std::move(t.text));
    return list;
}

double EvaluateFormula(std::string_view formula, std::string_view varName, double value) {
    if (!std::isfinite(value)) return FormulaErrorValue;
    return FormulaMachine(Tokenize(SubstituteVariable(formula, varName, value))).Run();
}
