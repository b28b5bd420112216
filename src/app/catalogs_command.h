// `orbisto catalogs`: the catalogue information of a data folder.
#pragma once

#include <string>
#include <vector>

namespace orbisto {

int CatalogsCommand(const std::vector<std::string>& args);

}  // namespace orbisto
