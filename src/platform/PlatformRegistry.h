#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <typeindex>

namespace quizmoor {

// Holds the platform services that the host program provides. The host fills
// it before the application's entry point runs; the application looks
// services up by interface. It also keeps a log of registrations and first
// uses, so the order of start-up can be checked.
class PlatformRegistry {
public:
    template <class Service> void add(std::shared_ptr<Service> service)
    {
        m_events << QStringLiteral("register:") + QLatin1String(Service::serviceName);
        m_services[std::type_index(typeid(Service))] = Entry { std::move(service), false };
    }

    // Nothing when the service was never registered.
    template <class Service> Service* get()
    {
        auto it = m_services.find(std::type_index(typeid(Service)));
        if (it == m_services.end())
            return nullptr;
        if (!it->second.used) {
            it->second.used = true;
            m_events << QStringLiteral("use:") + QLatin1String(Service::serviceName);
        }
        return static_cast<Service*>(it->second.service.get());
    }

    const QStringList& events() const { return m_events; }

private:
    struct Entry {
        std::shared_ptr<void> service;
        bool used = false;
    };
    std::map<std::type_index, Entry> m_services;
    QStringList m_events;
};

} // namespace quizmoor
