#pragma once

// Writes one tone to a tone file or reads one back. The only code that touches the file contents;
// the byte layout itself lives in ToneCodec.h.

#include "Tone.h"

#include <filesystem>
#include <string>

// The two texts the user sees when a tone file cannot be handled.
inline constexpr char kStrFileCannotOpen[] = "ファイルを開けません";
inline constexpr char kStrFileReadWriteError[] = "ファイル読み書き中にエラーが発生しました。";

// What went wrong: m_strMessage is one of the two texts above, exactly as shown to the user;
// m_strDetail explains in plain English which path failed and why (for logs and tests).
struct ToneFileError
{
    std::string m_strMessage;
    std::string m_strDetail;
};

// bStore true: writes tone to path (257 bytes, version 3) through CSafeFileWriter: where the folder
// allows a new file, a temporary file replaces path only once everything was written and flushed, so
// a failed save leaves an existing file as it was; where it does not, an existing file is written in
// place. A symbolic link is written through and stays a link; the file keeps its access rights.
// bStore false: reads path into tone. The file is decoded into a scratch record; tone changes only
// when the whole file was read and every value is usable (algorithm 0..4, waveforms 0..5, finite
// reals).
// Returns true on success. On failure fills *pError (when given) and returns false; nothing throws.
bool SerializeTone(bool bStore, const std::filesystem::path& path, CTone& tone,
                   ToneFileError* pError = nullptr);
