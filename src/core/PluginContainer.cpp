/*
 * Looks plugin objects up by name and holds the one container pointer that Startup hands out.
 */
#include "PluginContainer.h"
#include "Startup.h"

PluginContainer::~PluginContainer() = default;

QObject *PluginContainer::GetPlugin(const QString &name) const
{
    // An unknown name gives null.
    return m_plugins.value(name).data();
}

void PluginContainer::AddPlugin(const QString &name, QObject *plugin)
{
    m_plugins.insert(name, plugin);
}

void PluginContainer::RemovePlugin(const QString &name)
{
    m_plugins.remove(name);
}

namespace {
PluginContainer *s_container = nullptr;
}

PluginContainer *Startup::GetPluginContainer()
{
    return s_container;
}

void Startup::SetPluginContainer(PluginContainer *container)
{
    // Only the pointer is stored; the container isn't deleted here.
    s_container = container;
}
