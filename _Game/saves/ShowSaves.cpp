/*
 * Prints a report on the state of the save files. For each save of the SaveMaster, LoadCopy builds
 * a separate object, copies the live fields into it and loads the file there. ShowSaves then reads
 * the same file again as raw text, so that the report can set what is on disk beside what the game
 * makes of it.
 */
#include "_Game/saves/ShowSaves.h"

#include "MorvalenTools/save/SafeFile.h"
#include "_Game/saves/SaveMaster.h"
#include "engine/platform/Application.h"
#include "engine/reflect/FieldCopier.h"
#include "engine/reflect/JsonWriter.h"
#include "engine/reflect/TypeRegistry.h"

#include <memory>
#include <ostream>

namespace Game {

using MorvalenTools::Core::Save::SafeFile;
using MorvalenTools::Core::Save::SaveData;

namespace {

// A copy of the save loaded from its file, so that the live object keeps its values.
std::unique_ptr<SaveData> LoadCopy(SaveData& save, bool& read) {
    const tf::TypeInfo* info = tf::TypeRegistry::Of(save);
    // A type without a registry entry or a factory gives null, which the caller reports as "cannot
    // be copied".
    if (!info || !info->create) return nullptr;
    std::unique_ptr<tf::Object> object = info->create();
    auto* copy = dynamic_cast<SaveData*>(object.get());
    if (!copy) return nullptr;
    // Ownership passes from object to owned without a gap: releasing only after the cast has
    // succeeded lets a failed cast still free the object, and keeps two owners from deleting it.
    object.release();
    std::unique_ptr<SaveData> owned(copy);
    // The copied fields include the file configuration (UserSave lists its saveConfig among them),
    // so this has to happen before Load.
    tf::FieldCopier::Copy(tf::RecordRef::Of(save), tf::RecordRef::Of(*owned));
    read = owned->Load();
    return owned;
}

}  // namespace

int ShowSaves(std::ostream& out) {
    out << "Saves folder: " << tf::Application::persistentDataPath() << "\n";
    if (!SaveMaster::Instance()) {
        out << "No SaveMaster settings asset: the game has no saves.\n";
        return 1;
    }
    for (const auto& ref : SaveMaster::Saves()) {
        SaveData* save = ref.get();
        if (!save) {
            out << "(missing save asset " << ref.path() << ")\n";
            continue;
        }
        bool read = false;
        std::unique_ptr<SaveData> copy = LoadCopy(*save, read);
        if (!copy) {
            out << save->TypeName() << " (" << ref.path() << "): cannot be copied for reading\n";
            continue;
        }
        const std::string path = copy->saveFileConfig().GetFilePath();
        out << copy->TypeName() << " (" << ref.path() << "): " << path << "\n";
        std::string text, error;
        // Each continue below moves on to the next save; only Ok leaves the switch and goes on to
        // the contents.
        switch (SafeFile::Read(path, text, error)) {
            case SafeFile::ReadStatus::Missing:
                out << "  no file yet: the game starts this save from its defaults\n";
                continue;
            case SafeFile::ReadStatus::Failed:
                out << "  the file cannot be read (" << error << "): the game starts this save from its defaults\n";
                continue;
            case SafeFile::ReadStatus::Ok: break;
        }
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        out << "  file:     " << text << "\n";
        if (!read) {
            out << "  the file is not a valid save: the game starts this save from its defaults\n";
            continue;
        }
        // The comparison is on exact text, which is why trailing line breaks were trimmed first. A
        // different key order or spacing is enough to print the second line.
        std::string loaded = tf::JsonWriter::Write(tf::RecordRef::Of(*copy));
        if (loaded != text) out << "  as read:  " << loaded << "\n";
    }
    return 0;
}

}  // namespace Game
