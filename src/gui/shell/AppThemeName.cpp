#include "gui/shell/AppThemeName.h"

namespace quizmoor {

AppThemeName& AppThemeName::instance()
{
    static AppThemeName name;
    return name;
}

void AppThemeName::setValue(const QString& name)
{
    if (name == m_value)
        return;
    m_value = name;
    emit changed(m_value);
}

} // namespace quizmoor
