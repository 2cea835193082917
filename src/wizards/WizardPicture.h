#pragma once
// The picture pane of a wizard step: draws its bitmap from the resource
// library, stretched over the whole pane, each time it is painted.

#include <QString>
#include <QWidget>

namespace ov {

class WizardPicture : public QWidget {
    Q_OBJECT
public:
    explicit WizardPicture(QWidget* parent = nullptr);

    QString bitmapName() const { return m_bitmap; }
    void setBitmapName(const QString& name);
    // True when the last paint drew the picture.
    bool drewPicture() const { return m_drew; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_bitmap;
    bool m_drew = false;
};

} // namespace ov
