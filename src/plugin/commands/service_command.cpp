/*
 * Builds the record a service command runs with, its values given in the order of the fields. The
 * terminal and session are held by reference and must outlive it; the client is owned.
 */
#include "plugin/commands/service_command.h"

#include "client/api_client/api_client.h"

namespace qn::plugin::commands {

ServiceCommand NewServiceCommand(sdk::terminal::UI& ui, sdk::plugin::PluginContext& context) {
  return ServiceCommand{ui, context,
                        std::make_unique<client::operation::ServiceClient>(context, nullptr,
                                                                           client::api_client::ServiceEndpoint()),
                        client::api_client::APIVersionDate()};
}

}  // namespace qn::plugin::commands
