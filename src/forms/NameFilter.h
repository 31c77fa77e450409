#pragma once

class QLineEdit;

// The typing filter of the boxes that take the name of a user or a study: a key or a piece of
// text from an input method keeps only the characters a name may have (IsNameCharacter), and
// editing keys (Backspace, Delete, Enter and the like, which come with control characters) pass.
// Pasted text is not filtered; the dialogs check the whole name before OK is enabled.
void InstallNameFilter(QLineEdit *edit);
