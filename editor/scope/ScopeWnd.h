#pragma once

#include "ScopePreview.h"

#include <QWidget>

#include <array>
#include <cstdint>

class QPainter;

// The black panel that shows the last preview of the edited tone as a green trace.
class CScopeWnd : public QWidget
{
    Q_OBJECT

public:
    explicit CScopeWnd(QWidget* pParent = nullptr);

    // Paints the panel into rect r: black fill, then the left channel of the last preview.
    void DrawScope(QPainter& painter, const QRect& r) const;

    // 400 frames of interleaved stereo; zero until the first preview, so the first trace is flat.
    int16_t* m_pSamples = m_samples.data();

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    std::array<int16_t, 2 * PREVIEW_FRAMES> m_samples{};
};
