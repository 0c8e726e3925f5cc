#pragma once

#include "CoreGlobal.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

// The host's registry of loaded plug-ins, looked up by name.
class CORE_EXPORT PluginContainer
{
public:
    virtual ~PluginContainer();
    virtual QObject *GetPlugin(const QString &name) const;
    void AddPlugin(const QString &name, QObject *plugin);
    void RemovePlugin(const QString &name);

private:
    QHash<QString, QPointer<QObject>> m_plugins;
};
