#pragma once

// Makes the application font one that shows the program's Japanese texts: the templates' own font
// when the system has it, else Noto Sans CJK JP (Debian's fonts-noto-cjk). Without either the font
// stays as it is. Needs a QApplication.
void UseJapaneseCapableFont();
