/*
 * Finds whether some item has a role, stopping at the first.
 */
#include "document/design.h"

namespace yorimaru {

bool DesignSettings::HasRoles() const {
    for (ItemRole r : Roles)
        if (r != ItemRole::None) return true;
    return false;
}

}  // namespace yorimaru
