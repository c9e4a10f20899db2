#pragma once

#include "model/Records.h"

#include <QImage>
#include <QWidget>

// A caller's round picture: the photo where the call has one that forms an image, else the
// first character of the name, else the person symbol, on a pale green disc.
class Avatar : public QWidget
{
    Q_OBJECT
public:
    explicit Avatar(int size, QWidget* parent = nullptr);

    // Repaints only when the picture changes.
    void setCall(const LiveCall& call);

    enum class Content { Photo, Initial, Symbol };
    Content content() const;
    const QString& initial() const { return m_initial; }
    // The first character as the reader sees it (an emoji or a letter with its accent whole);
    // empty for an absent or empty name.
    static QString initial(const std::optional<QString>& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_size;
    QByteArray m_photoBytes;
    QImage m_photo;
    QString m_initial;
};
