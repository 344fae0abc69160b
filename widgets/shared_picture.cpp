/*
 * Keeps one table of decoded pictures for all holders, keyed by module and resource id; each
 * holder counts once on its entry and mirrors the entry's picture handle in its public field.
 */
#include "widgets/shared_picture.h"

#include "widgets/module.h"
#include "widgets/shared_resources.h"

namespace velmora {

namespace {

SharedResources<CGdiPlusBitmapResource>& PictureTable()
{
    static SharedResources<CGdiPlusBitmapResource> table;
    return table;
}

}  // namespace

bool SharedPngPicture::Acquire(int resourceId)
{
    Release();
    held_ = PictureTable().Acquire({moduleInstance, resourceId}, [resourceId](CGdiPlusBitmapResource& picture) {
        return picture.Load(resourceId, moduleInstance);
    });
    if (held_ == nullptr)
        return false;
    // Release must find the same entry again, so the key is kept as it was when the count was
    // taken.
    module_ = moduleInstance;
    resourceId_ = resourceId;
    bitmap = held_->bitmap;
    return true;
}

void SharedPngPicture::Release()
{
    if (held_ == nullptr)
        return;
    PictureTable().Release({module_, resourceId_});
    held_ = nullptr;
    bitmap = nullptr;
}

}  // namespace velmora
