/*
 * Compiles the object record's construction, copying, moving and destruction, all member by
 * member.
 */
#include "objects/objects_module.h"

namespace objects_module {

SPATIAL_OBJECT::SPATIAL_OBJECT() = default;
SPATIAL_OBJECT::SPATIAL_OBJECT(const SPATIAL_OBJECT&) = default;
// Being noexcept, a member's move that throws ends the program.
SPATIAL_OBJECT::SPATIAL_OBJECT(SPATIAL_OBJECT&&) noexcept = default;
SPATIAL_OBJECT& SPATIAL_OBJECT::operator=(const SPATIAL_OBJECT&) = default;
SPATIAL_OBJECT& SPATIAL_OBJECT::operator=(SPATIAL_OBJECT&&) noexcept = default;
SPATIAL_OBJECT::~SPATIAL_OBJECT() = default;

}  // namespace objects_module
