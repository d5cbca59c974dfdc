#include "sdk/config/persistor.h"

namespace qn::sdk::config {
namespace {

// For storage that never runs out of room: the save is an ordinary one.
class PlainSave final : public SaveReservation {
 public:
  explicit PlainSave(Persistor& persistor) : persistor_(persistor) {}
  Status Save(const DataInterface& data) override { return persistor_.Save(data); }

 private:
  Persistor& persistor_;
};

}  // namespace

Result<std::unique_ptr<SaveReservation>> Persistor::Reserve(std::size_t /*bytes*/) {
  return std::unique_ptr<SaveReservation>(std::make_unique<PlainSave>(*this));
}

}  // namespace qn::sdk::config
