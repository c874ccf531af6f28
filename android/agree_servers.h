// The JNI library's HTTPS set-up: the content and policy servers and the client, from the environment.
#pragma once

void configureServers();
