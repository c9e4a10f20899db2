#pragma once

#include <QWidget>

class Text;

// A received and a sent byte volume side by side: "↓ 1.2 GB" in blue, "↑ 310 MB" in green.
class VolumePair : public QWidget
{
    Q_OBJECT
public:
    explicit VolumePair(QWidget* parent = nullptr);

    void setVolumes(double received, double sent);
    Text* received() const { return m_received; }
    Text* sent() const { return m_sent; }

private:
    Text* m_received;
    Text* m_sent;
};
