#pragma once

#include "gui/AppExport.h"

#include <QObject>
#include <QString>

namespace quizmoor {

// The name of the current colour theme. It starts at "normal" on every run
// and is never stored; the root application listens to it.
class QUIZMOOR_APP_EXPORT AppThemeName : public QObject {
    Q_OBJECT

public:
    static AppThemeName& instance();

    QString value() const { return m_value; }
    void setValue(const QString& name);

signals:
    void changed(const QString& name);

private:
    AppThemeName() = default;
    QString m_value = QStringLiteral("normal");
};

inline AppThemeName& appThemeName()
{
    return AppThemeName::instance();
}

} // namespace quizmoor
