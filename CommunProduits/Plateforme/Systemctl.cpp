#include "CommunProduits/Plateforme/Systemctl.h"

#include <unistd.h>

#include <string>
#include <string_view>

#include "CommunProduits/Plateforme/DossiersExecution.h"

namespace {

// systemctl says little; more is read and dropped.
constexpr size_t kSortieMax = 1 << 20;

// The parent's environment without NOTIFY_SOCKET: systemctl run from a service would otherwise
// report its own failures (ERRNO=...) to systemd as the service's.
std::vector<String> EnvironnementSansNotification() {
  constexpr std::string_view kNotification = "NOTIFY_SOCKET=";
  std::vector<String> environnement;
  for (char** variable = environ; *variable; ++variable)
    if (!std::string_view(*variable).starts_with(kNotification))
      environnement.push_back(DepuisUtf8(*variable));
  return environnement;
}

}  // namespace

bool SystemctlDisponible() {
  const std::string chemins = EnUtf8(VariableEnvironnement("PATH"));
  std::string_view reste = chemins;
  while (!reste.empty()) {
    const size_t fin = reste.find(':');
    const std::string dossier(reste.substr(0, fin));
    if (!dossier.empty() && access((dossier + "/systemctl").c_str(), X_OK) == 0) return true;
    reste.remove_prefix(fin == std::string_view::npos ? reste.size() : fin + 1);
  }
  return false;
}

int ExecuterSystemctl(const std::vector<String>& AArguments, TSortiesProcessus& ASorties) {
  std::vector<String> arguments{u"systemctl"};
  arguments.insert(arguments.end(), AArguments.begin(), AArguments.end());
  TOptionsCapture options;
  options.Environnement = EnvironnementSansNotification();
  return ExecuterProcessusCapture(u"systemctl", arguments, true, kSortieMax, ASorties, options);
}
