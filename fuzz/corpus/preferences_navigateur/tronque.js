user_pref("network.proxy.http", "ph.test");
user_pref("network.proxy.http_port", 31