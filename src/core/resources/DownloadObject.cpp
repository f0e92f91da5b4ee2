/*
 * Passes a link's version to the database only for an update; removal merely hides the link from
 * lookups.
 */
#include "core/resources/DownloadObject.h"

#include "core/resources/Database.h"
#include "core/resources/ResourceCache.h"

namespace tavix {

void DownloadObject::insertToDatabase(Database& database) const {
    if (isUpdate_) database.insertTable(type_, ID_, version_);
}

void DownloadObject::removeFromCache() const { ResourceCache::removeResourceLink(type_, link_); }

}  // namespace tavix
