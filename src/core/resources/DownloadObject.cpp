#include "core/resources/DownloadObject.h"

#include "core/resources/Database.h"
#include "core/resources/ResourceCache.h"

namespace tavix {

void DownloadObject::insertToDatabase(Database& database) const {
    if (isUpdate) database.insertTable(type, ID, version);
}

void DownloadObject::removeFromCache() const { ResourceCache::removeResourceLink(type, link); }

}  // namespace tavix
