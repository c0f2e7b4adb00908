user_pref("network.proxy.http_port", 3128);
user_pref("network.proxy.http", "ph.test");
