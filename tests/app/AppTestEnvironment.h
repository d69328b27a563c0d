#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <utility>
#include <vector>

// A made-up user for the settings: a store file, a documents folder and a home folder inside a fresh
// temporary folder, the settings globals cleared, and the settings environment pointed there. The
// environment goes back to "ask the system" when the object ends.
class CAppTestEnvironment
{
public:
    explicit CAppTestEnvironment(int nProcessors = 4);
    ~CAppTestEnvironment();

    QString Root() const { return m_root.path(); }
    QString StoreFile() const { return Root() + "/config/Tessaline/Velmora.conf"; }
    QString StoreFolder() const { return Root() + "/config/Tessaline"; }
    QString Documents() const { return Root() + "/Documents"; }
    QString Home() const { return Root() + "/Home"; }

    // Writes values into section "Settings" of the store file, as an earlier run would have.
    void Store(const std::vector<std::pair<const char*, QVariant>>& values) const;
    // The value stored under key in section "Settings"; invalid when none is.
    QVariant Stored(const char* pszKey) const;

private:
    QTemporaryDir m_root;
};
