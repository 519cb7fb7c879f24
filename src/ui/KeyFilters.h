#pragma once

class QLineEdit;

namespace medvale::ui {

// Key filters: each takes the character code of a key press and returns it, or 0 to drop the key.
// They shape what can be typed; values still reach SQL only as bound parameters.
using KeyFilter = int (*)(int key);

constexpr int BackspaceKey = 8;
constexpr int EnterKey = 13;

// Backspace, "0" to "9", Enter.
int DigitsOnlyKey(int key);
// Backspace, "0" to "9", ".", Enter.
int DecimalKey(int key);
// Every key except ' * & ; : " / and ,.
int SafeTextKey(int key);
// Every key except ' * & ; : " and , ("/" passes, as in dates and names such as "s/o").
int NameTextKey(int key);

// Makes the line edit accept only what the filter lets through, whether typed, pasted or sent by
// SendKeys. With DecimalKey a second "." is refused, so the text stays one number.
void InstallKeyFilter(QLineEdit* edit, KeyFilter filter);

} // namespace medvale::ui
