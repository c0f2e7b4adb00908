#include "CommunProduits/Serialisation/Options/ModuleOptions.h"

#include "CommunProduits/Serialisation/Options/OptionsDeclarees.h"

namespace {

void InitialiserOptions() {
  InstallerLectureOptionsAuDemarrage();
  RecenserClasseOptions(&CreerOptionsWrapper<TOptionsWrapperLibrairies>);
}

void InitialiserOptionsAdminServeur() {
  RecenserClasseOptions(&CreerOptionsWrapper<TOptionsWrapperAdminServeur>);
}

}  // namespace

const TModule ModuleOptions{"Options", &InitialiserOptions, &ViderClassesOptions};
const TModule ModuleOptionsAdminServeur{"OptionsAdminServeur", &InitialiserOptionsAdminServeur,
                                        nullptr};
