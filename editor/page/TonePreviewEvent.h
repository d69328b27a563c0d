#pragma once

#include <QEvent>

// Posted to the editor page after each change that alters the waveform of the edited tone, to have
// the scope preview rendered again. One event per change; posted events of this type are never merged.
constexpr QEvent::Type WM_TONE_PREVIEW = static_cast<QEvent::Type>(QEvent::User + 10);
